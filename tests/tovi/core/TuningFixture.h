#pragma once

// Functions whose tuning uses carry the source path "tuning-fixture.txt"
// (relative to the working folder), so that a test can write that file.
namespace TuningFixture {
int Int();
double Double();
float Float();
const char* Text();
int PairFirst();
int PairSecond();
int Tricky();
int AfterString();
int Edited();
int Constant();
int Hex();
int Underscore();
int CharQuote(char c);
int InComment();
int Block();
// Never called: its file ("tuning-unused.txt") must never be read.
int Unused();
} // namespace TuningFixture
