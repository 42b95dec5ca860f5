// The content file of one fuzz target (FUZZ_CONTENT_FILE is set per target), read by FuzzContent.cpp.
extern const char* const kFuzzContentFile;
const char* const kFuzzContentFile = FUZZ_CONTENT_FILE;
