// The program's entry: everything happens in WinMain (core/startup.cpp).
#include "core/startup.h"

int main() { return WinMain(); }
