# Service traps that no stub exports: each function takes four arguments,
# sets EAX to 0x5A5A5A5A so that a service that leaves EAX alone shows it,
# traps with its number and returns removing the arguments.
	.text
.macro raw number
	.globl	_Raw\number\()@16
	.p2align	2
_Raw\number\()@16:
	movl	$0x5A5A5A5A, %eax
	.byte	0x0F, 0xFF
	.long	\number
	retl	$16
.endm

	raw 15
	raw 24
	raw 26
	raw 28
	raw 30
	raw 32
	raw 37
	raw 38
	raw 39
	raw 40
	raw 43
	raw 49
	raw 52
	raw 53
	raw 57
	raw 58
	raw 59
	raw 72
	raw 73
	raw 77
	raw 78
	raw 79
	raw 0x1001F
	raw 0x10031
	raw 0x10032
	raw 0x10033
	raw 0x10034
	raw 0x10035
	raw 0x10036
	raw 0x10037
	raw 0x1003A
