// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The program of a module's link probe: it links the whole module library and nothing but what the
// module names, so that every symbol the module uses must come from a module it may use.
int main() {
    return 0;
}
