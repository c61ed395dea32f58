// The standard enemies and parts of the four AREAs.
#pragma once

// Fills the routing tables with every standard behaviour (enemy and part
// types 0-23 by AREA). The start-up calls it once, before any stage runs.
void RegisterStandardBehaviours();
