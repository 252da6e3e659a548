// Compiles the shared test headers once; the test programs reuse the result.
