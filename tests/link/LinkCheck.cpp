// Linked with the whole of one library and only the libraries below it: the
// program builds only when that library needs nothing from above.
int main() {
    return 0;
}
