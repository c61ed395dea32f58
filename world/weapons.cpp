// The mech's guns and blade.
#include "world/weapons.h"

// Stand-in until the weapons are built: nothing fires yet.
void UpdatePlayerWeapons() {}
