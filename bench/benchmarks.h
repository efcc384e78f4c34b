// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

// Each area registers its benchmarks; the main function calls them before the run.
namespace bench {

// One refresh of the squad list on the real grid and on the plain table, interleaved.
void registerFillBenchmarks();
// Decoding and splitting a received block.
void registerBlockBenchmarks();
// One repaint of the list, grabbed from the view.
void registerRepaintBenchmarks();

} // namespace bench
