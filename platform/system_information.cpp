// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "system_information.h"

#include "path_lookup.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace sysinfo {

QList<SystemInformationTool> knownSystemInformationTools() {
    return {
        {QStringLiteral("hardinfo2"), {}},
        {QStringLiteral("hardinfo"), {}},
        {QStringLiteral("kinfocenter"), {}},
        {QStringLiteral("gnome-control-center"), {QStringLiteral("info-overview")}},
        {QStringLiteral("xfce4-about"), {}},
        {QStringLiteral("cpu-x"), {}},
        {QStringLiteral("lshw-gtk"), {}},
    };
}

void Registry::setValue(qint32 root, const QString& key, const QString& name, const QString& text) {
    m_values.append({root, key, name, text});
}

bool Registry::GetKeyValue(qint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                           QString& KeyVal) const {
    const auto found = std::find_if(m_values.cbegin(), m_values.cend(), [&](const Value& value) {
        return value.root == KeyRoot && QString::compare(value.key, KeyName, Qt::CaseInsensitive) == 0 &&
               QString::compare(value.name, SubKeyRef, Qt::CaseInsensitive) == 0;
    });
    if (found == m_values.cend()) {
        KeyVal.clear();
        return false;
    }
    KeyVal = found->text;
    return true;
}

Registry systemInformationRegistry(const QList<SystemInformationTool>& tools,
                                   const QStringList& searchPaths) {
    Registry registry;
    for (const SystemInformationTool& tool : tools) {
        const QString path = QStandardPaths::findExecutable(tool.program, searchPaths);
        if (path.isEmpty())
            continue;
        registry.setValue(HKEY_LOCAL_MACHINE, MsinfoKey, MsinfoPathValue, path);
        registry.setValue(HKEY_LOCAL_MACHINE, SharedToolsLocationKey, SharedToolsLocationValue,
                          QFileInfo(path).absolutePath());
        break;
    }
    return registry;
}

bool startDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

namespace {

// The arguments of a known tool, by the file name of the program found.
QStringList argumentsOf(const QString& programPath, const QList<SystemInformationTool>& tools) {
    const QString name = QFileInfo(programPath).fileName();
    const auto tool = std::find_if(tools.cbegin(), tools.cend(), [&name](const SystemInformationTool& known) {
        return known.program == name;
    });
    return tool == tools.cend() ? QStringList() : tool->arguments;
}

} // namespace

bool StartSysInfo(const Registry& registry, const ProgramStarter& start,
                  const QList<SystemInformationTool>& tools) {
    QString path;
    if (registry.GetKeyValue(HKEY_LOCAL_MACHINE, MsinfoKey, MsinfoPathValue, path))
        return !path.isEmpty() && start(path, argumentsOf(path, tools));

    QString folder;
    if (registry.GetKeyValue(HKEY_LOCAL_MACHINE, SharedToolsLocationKey, SharedToolsLocationValue, folder)) {
        // The folder's file system may tell letter case apart; the name was written for one that does not.
        const QString program = resolvePathIgnoringCase(folder + QLatin1Char('/') + MsinfoProgramName);
        if (QFileInfo(program).isFile())
            return start(program, {});
    }
    return false;
}

} // namespace sysinfo
