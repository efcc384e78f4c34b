// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// The about window's system information button. On Windows the tool is found through two
// registry values; here a registry of our own answers the same two look-ups with a system
// information program found on the search path, so that the window's steps stay as they are:
// 1. "PATH" of "SOFTWARE\Microsoft\Shared Tools\MSINFO": the full path of the program;
// 2. "MSINFO" of "SOFTWARE\Microsoft\Shared Tools Location": the folder of that program, in
//    which a file "MSINFO32.EXE" is looked for (and normally not found).
namespace sysinfo {

inline constexpr qint32 HKEY_LOCAL_MACHINE = static_cast<qint32>(0x80000002u);
inline constexpr qint32 HKEY_CURRENT_USER = static_cast<qint32>(0x80000001u);

inline const QString MsinfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
inline const QString MsinfoPathValue = QStringLiteral("PATH");
inline const QString SharedToolsLocationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
inline const QString SharedToolsLocationValue = QStringLiteral("MSINFO");
inline const QString MsinfoProgramName = QStringLiteral("MSINFO32.EXE");

// A program that shows what the computer is made of, with the arguments that open that view.
struct SystemInformationTool {
    QString program;
    QStringList arguments;
};

// The programs of the common desktops that show the computer's hardware and system, best first.
[[nodiscard]] QList<SystemInformationTool> knownSystemInformationTools();

// Text values under a root, a key and a value name. Key and value names are matched without
// regard to letter case, as the Windows registry matches them.
class Registry {
public:
    void setValue(qint32 root, const QString& key, const QString& name, const QString& text);

    // True when the value was found, its text then in KeyVal; otherwise KeyVal is emptied and
    // the result is false.
    [[nodiscard]] bool GetKeyValue(qint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                                   QString& KeyVal) const;

private:
    struct Value {
        qint32 root;
        QString key;
        QString name;
        QString text;
    };
    QList<Value> m_values;
};

// The registry as this computer answers it: the first of tools found as an executable file in
// searchPaths (the folders of PATH when searchPaths is empty) gives both values; with none found
// the registry is empty.
[[nodiscard]] Registry
systemInformationRegistry(const QList<SystemInformationTool>& tools = knownSystemInformationTools(),
                          const QStringList& searchPaths = {});

// Starts a program on its own, not as a child that ends with this one; true when it started.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
[[nodiscard]] bool startDetached(const QString& program, const QStringList& arguments);

// Starts the tool that the registry names, trying "PATH" of MSINFO first and then MSINFO32.EXE
// in the folder of "Shared Tools Location". A known tool is started with its arguments from
// tools. False when none was started, also when starting the one found failed: the about window
// then tells that system information is unavailable.
[[nodiscard]] bool StartSysInfo(const Registry& registry, const ProgramStarter& start = startDetached,
                                const QList<SystemInformationTool>& tools = knownSystemInformationTools());

} // namespace sysinfo
