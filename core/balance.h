// The difficulty balance: per-mille factors by difficulty and column, read
// from data/balance.txt over the built-in values, and the alternative table
// that the fourth AREA and three named stages use.
#pragma once

#include <cstdint>

// Columns 0-2 scale intervals, 3-5 speeds. Table 1 lies P per cent of the way
// from INSANE toward table 0.
inline constexpr int32_t kBuiltInBalance[4][6] = {
    {6859, 5500, 4500, 550, 700, 850},     // EASY
    {3610, 2560, 1900, 700, 800, 900},     // NORMAL
    {1900, 1600, 1300, 850, 900, 950},     // HARD
    {1000, 1000, 1000, 1000, 1000, 1000},  // INSANE
};
inline constexpr int32_t kBuiltInAltPercent = 55;

// [table][difficulty][column]. Starts as the built-in tables (P = 55) so the
// scaling routines are sound before the first LoadBalanceTable.
inline int32_t BalanceTable[2][4][6] = {
    {
        {6859, 5500, 4500, 550, 700, 850},
        {3610, 2560, 1900, 700, 800, 900},
        {1900, 1600, 1300, 850, 900, 950},
        {1000, 1000, 1000, 1000, 1000, 1000},
    },
    {
        {4222, 3475, 2925, 752, 835, 917},
        {2435, 1858, 1495, 835, 890, 945},
        {1495, 1330, 1165, 917, 945, 972},
        {1000, 1000, 1000, 1000, 1000, 1000},
    },
};
// P of the table in use.
inline int32_t BalanceAltPercent = 55;

// Sets the built-in table and P, reads data/balance.txt over them when it
// opens, and derives table 1. A factor that is not a positive number, a P
// outside 0-100 and every line past the end of a short file keep the
// built-in value.
void LoadBalanceTable();

// Table 1 from table 0 and BalanceAltPercent.
void DeriveAltBalanceTable();
