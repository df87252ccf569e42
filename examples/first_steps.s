# The smallest useful guest: moves, pushes, pops, jumps, calls and returns,
# and one import (ExitProcess from kernel32.dll) so that the loader binds a
# DLL. WinMain returns to the host instead of calling ExitProcess, so the run
# ends at the driver's sentinel.

	.text
	.globl	_WinMain@16
_WinMain@16:
	pushl	%ebp
	movl	%esp, %ebp
	pushl	%ebx

	# Bound by the loader: the address of the stub in kernel32.dll.
	movl	__imp__ExitProcess@4, %eax
	movl	%eax, exit_stub

	movl	$42, %eax
	call	keep_result
	jmp	done

	# Never reached: the jump above goes past it.
	movl	$0xDEAD, result

done:
	movl	16(%ebp), %ebx		# the command line the host passed
	movl	%ebx, command_line
	movl	$0, %eax
	popl	%ebx
	popl	%ebp
	ret	$16			# standard call: remove the four arguments

# Stores eax through the stack into result.
keep_result:
	pushl	%eax
	popl	%ecx
	movl	%ecx, result
	ret

	.data
exit_stub:	.long	0
result:		.long	0
command_line:	.long	0
