/* The message benchmark with no messages: start-up, class, window and exit
   alone, the part of messages.c's run time that is not the messages. */
#define MESSAGE_COUNT 0
#include "messages.c"
