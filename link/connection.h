#pragma once

#include <QString>

#include <functional>

class Program;
class Timer;

// The connection to the results server: the connect sequence of the settings window, the wait
// that it shares with the reconnection, reception, and the lost connection.
class Connection {
public:
    static constexpr int ServerPort = 34587;
    static constexpr int YieldsPerPoll = 6;
    static constexpr int TimeoutMs = 5000;
    // A block that grows past this without ending is no block: the next arrival starts afresh.
    static constexpr qsizetype MaxBlockBytes = 4 * 1024 * 1024;

    enum class Outcome { NameMissing, Failed, Connected };

    explicit Connection(Program& program);

    // The settings window's connect: the name test, Connect, the wait and its outcome. showWaiting
    // runs once the connect has started, for the window to tell the operator and lock its button.
    [[nodiscard]] Outcome anslutFrånInställningar(const QString& serverName, Timer& tmrTimeoutTCP,
                                                  const std::function<void()>& showWaiting);

    // The results server's port. Always ServerPort in the program; a test points it at a server
    // of its own.
    int serverPort = ServerPort;

    // Polls the socket's state and blnTimeoutTCP until it is connected or the flag is up.
    void Vänta();

    // The socket's events.
    void tcpPeer_DataArrival(qint64 bytesTotal);
    void tcpPeer_Close();
    void tcpPeer_Error(int number, const QString& description);

private:
    [[nodiscard]] bool waitIsOver() const;

    Program& m_program;
};
