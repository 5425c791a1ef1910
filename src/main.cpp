// Operating-system entry of the program.
#include <cstdio>

int main() {
    std::puts("OSKAVERNIM: launch, flotation and visualisation of offshore jackets (the run frame is not built yet)");
    return 0;
}
