# int TryCall(void (*body)(void), PEXCEPTION_ROUTINE handler)
# Calls body under a frame of the fs:[0] chain: the registration record
# (next, handler), then the ESP and EBP to recover with and the recovery
# address. 0 when body returns, 1 when a handler recovered at the frame.
	.text
	.globl	_TryCall
	.globl	_TryRecovered
	.p2align	2
_TryCall:
	pushl	%ebp
	movl	%esp, %ebp
	pushl	%ebx
	pushl	%esi
	pushl	%edi
	pushl	$_TryRecovered
	pushl	%ebp
	pushl	$0
	pushl	12(%ebp)
	pushl	%fs:0
	movl	%esp, 8(%esp)
	movl	%esp, %fs:0
	call	*8(%ebp)
	xorl	%eax, %eax
	jmp	1f
_TryRecovered:
	movl	$1, %eax
1:	movl	(%esp), %ecx
	movl	%ecx, %fs:0
	leal	-12(%ebp), %esp
	popl	%edi
	popl	%esi
	popl	%ebx
	popl	%ebp
	ret

# int LoadThroughNull(void): loads [ECX] with ECX pointing into the
# unmapped first page (16, not 0, so that a host built with the undefined-
# behaviour sanitizer does not stop at a null load), for a handler to fix.
	.globl	_LoadThroughNull
	.globl	_NullLoad
	.p2align	2
_LoadThroughNull:
	movl	$16, %ecx
_NullLoad:
	movl	(%ecx), %eax
	ret

# void Breakpoint(void): INT3, which a handler steps over.
	.globl	_Breakpoint
	.globl	_BreakpointAt
	.p2align	2
_Breakpoint:
_BreakpointAt:
	int3
	ret

# void JumpToFrame(TryFrame *frame): goes on at the frame's recovery with
# its ESP and EBP, as an __except block is entered: no return to the
# dispatcher, which is how a noncontinuable exception is handled.
	.globl	_JumpToFrame
	.p2align	2
_JumpToFrame:
	movl	4(%esp), %eax
	movl	12(%eax), %ebp
	movl	8(%eax), %esp
	jmp	*16(%eax)
