// The program's entry: everything happens in WinMain (core/startup.cpp).
#include "game/startup.h"

int main() { return WinMain(); }
