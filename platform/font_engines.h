// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

// Lets go of the font engines that nothing uses any more. Qt keeps every engine it has made (for
// each face, size, weight and stretch: its FreeType face with the font file mapped, its own copy
// of the face's layout tables for shaping, its glyph cache) until its cache has grown past a few
// megabytes, which a program drawing a few dozen engines never reaches. Emptied here, the engines
// still held (by a font's resolved engines, a text layout, a glyph run) live on as long as they
// are held; a font used again is matched again and gets an engine made afresh.
//
// Engines held by what stays on screen are best not let go: a text laid out again in such a font
// would then be drawn by a second engine beside the first. So this is for a moment when the
// windows that used most of them are gone and the ones left have kept no text laid out.
void releaseUnusedFontEngines();
