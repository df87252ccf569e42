#include "test_gui_run.h"
TEST(CommonDialogs, Placeholder) {}
