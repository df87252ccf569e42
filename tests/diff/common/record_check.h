// Whether a recorded file still holds what the CPU gives: the check that
// `make test` runs on x86, so that the files the other hosts replay never
// fall behind the cases.
#pragma once

#include <cstdint>
#include <string>

// Compares the text the CPU gives now for a file with the file at path:
// every case of the text must have its entry there with the same inputs and
// the same result, and the file must hold nothing else. Empty when it does;
// otherwise the cases that differ (the first few in full) and how to record
// the file again. firstCase is the number of a section's first case.
std::string CheckRecordCurrent(const std::string& text, const std::string& path, uint32_t firstCase = 0);
