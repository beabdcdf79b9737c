#include <cstdio>
int main() { std::puts("cloudhop: engine under construction"); return 0; }
