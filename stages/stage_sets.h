// The stage sets: the objects, parts, bullets and effects that belong to one
// stage (enemy and part types 24-34, bullet kinds 16-22, effect kinds 30-32).
#pragma once

// Fills the routing tables with every stage set's behaviours, by stage
// number. The start-up calls it once, right after the standard behaviours.
void RegisterStageSets();

// Runs one stage set's registration (`name` names it in the failure). A set
// that changes an entry of the stage tables another set has already filled
// (two sets of one stage routing the same enemy or part type, bullet kind or
// effect kind) is a fault of the build: the program stops at once, naming
// the set, the stage, the table and the type on standard error.
void RegisterStageSet(const char* name, void (*registration)());
