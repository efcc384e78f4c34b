#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The state that the program's windows and modules share, for as long as the program runs.
// The program owns one of these and hands it to every part that needs it.
struct SharedState {
    // Reception: the bytes of the block being received, and its lines once the refresh reads it.
    QByteArray strMottaget;
    // When the block being received began to arrive, and when its latest piece came (clock ms).
    qint64 blockStartedMs = 0;
    qint64 lastArrivalMs = 0;
    QStringList arrRader;
    // The fields of the header line, then of each data line in turn.
    QStringList arrFält;

    // The competition on screen.
    QString strTävling;
    bool blnNyttRutnät = false;
    bool blnSport = false;
    bool blnNat = false;
    bool blnMix = false;
    // Which marking rule applies, and its threshold per five shots.
    bool blnTiondelar = false;
    double dblTiondelsGräns = 0.0;

    qint16 intRad = 0;
    qint16 intScrollRad = 0;
    // The list's font size, 12 or 10; 12 until the operator confirms the settings.
    qint16 intTeckenStorlek = 12;
    // The page interval in milliseconds; 30 s until the operator confirms the settings.
    qint32 lngBytIntervall = 30000;

    bool blnÅskådarbildUppe = false;
    bool blnAnsluten = false;
    bool blnTimeoutTCP = false;
    qint16 intOmstartSekunder = 0;

    QString strAppTitel;
    QString strAppSökväg;
    QString strDataMapp;
    QString strHjälpMapp;
    QString strIkonMapp;
    // The application's help-file setting.
    QString helpFile;
};
