# Guest toolchain functions: see the functions defined here.
