# The two calls of the exception code that C cannot make safely.
	.text

# EXCEPTION_DISPOSITION TarnCallHandler(handler, record, frame, context,
#                                       dispatcherContext)
# Calls a handler the cdecl way. A handler may leave ESP anywhere (one
# declared stdcall pops its arguments) and may clobber EBX, ESI and EDI:
# all are put back from this frame, which EBP holds.
	.globl	_TarnCallHandler
	.p2align	2
_TarnCallHandler:
	pushl	%ebp
	movl	%esp, %ebp
	pushl	%ebx
	pushl	%esi
	pushl	%edi
	pushl	24(%ebp)
	pushl	20(%ebp)
	pushl	16(%ebp)
	pushl	12(%ebp)
	movl	8(%ebp), %eax
	call	*%eax
	leal	-12(%ebp), %esp
	popl	%edi
	popl	%esi
	popl	%ebx
	popl	%ebp
	ret

# void RtlUnwind(targetFrame, targetIp, record, returnValue)
# Unwinds in C, then returns with EAX = returnValue and every other
# register (ECX and EDX too) as the caller had it, as the real one does by
# continuing with the context it captured on entry.
	.globl	_RtlUnwind@16
	.p2align	2
_RtlUnwind@16:
	pushl	%ecx
	pushl	%edx
	pushl	20(%esp)
	pushl	16(%esp)
	call	_TarnUnwindFrames@8
	popl	%edx
	popl	%ecx
	movl	16(%esp), %eax
	ret	$16
