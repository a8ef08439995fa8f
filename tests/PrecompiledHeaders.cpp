// The test executables' precompiled headers are made while compiling this
// file, which holds nothing of its own (tests/CMakeLists.txt).
