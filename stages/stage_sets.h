// The stage sets: the objects, parts, bullets and effects that belong to one
// stage (enemy and part types 24-34, bullet kinds 16-22, effect kinds 30-32).
#pragma once

// Fills the routing tables with every stage set's behaviours, by stage
// number. The start-up calls it once, right after the standard behaviours.
void RegisterStageSets();
