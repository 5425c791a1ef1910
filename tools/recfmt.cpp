// recfmt: renders values through a format, or reads fields through one (test driver).
int main() { return 0; }
