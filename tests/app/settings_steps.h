// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

class Program;

// What the settings window's opening and confirming do to the settings, without the window.
// In a file of their own: the settings' Swedish names are no C++ that moc reads.
void readSettings(Program& program);
void storeWebbvy(Program& program, bool on);
