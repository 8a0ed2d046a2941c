#include <cstdio>

int main()
{
    std::fputs("kalo-host: not built yet\n", stderr);
    return 2;
}
