// Linked with one game library whole and only the libraries below it (see
// tests/CMakeLists.txt): it builds only while that library calls nothing of a
// folder beside or above it. Running it proves nothing more.
int main() { return 0; }
