// The collapsing bridge of stages 6, 7 and 8. A bridge is a chain of spans
// across a gap, each span an enemy that writes three solid cells into the
// tile map under itself (its own column and one on each side), so the mech
// and the walkers simply walk on it. Spans stand three columns apart; a chain
// holds as long as one of its ends still leads to ground. A span falls when
// it is shot down, crushed by a walker, or cut off from ground on both
// sides; its cells are cleared as it goes, which cuts off the spans beyond.
// The falling span throws debris and carries its end struts and its hanging
// girder with it.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// A span's hit points.
inline constexpr int32_t kBridgeSpanHitPoints = 768;
// The value a standing span writes into its three cells: a full block
// placed at run time.
inline constexpr int16_t kBridgeSpanCell = 1001;

// What the bridge keeps in its records' scratch fields.
// The picture a span stood with (0 plain, else the span with a girder),
// from which its breaking pictures count as it falls.
inline int32_t& SpanStandingFrame(Enemy& span) { return span.work0; }
// Frames since a girder was torn loose.
inline int32_t& GirderLooseFrames(EnemyPart& girder) { return girder.work0; }

void UpdateStage06CollapsingBridge(Enemy& span);         // enemy type 24
void UpdateStage06BridgeGirderPart(EnemyPart& girder);   // part type 31
void UpdateStage06BridgeStrutPart(EnemyPart& strut);     // part type 32

// Routes the span and its parts on stages 6, 7 and 8.
void RegisterCollapsingBridge();
