#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace kolva::testing {

// A private Firebird server on 127.0.0.1, started by tools/fbserver.sh in a temporary folder of its own and stopped
// when this goes. Databases it serves are copied into that folder.
class LocalFbServer
{
public:
    enum class StartResult
    {
        Running,
        NoServerProgram, // the script found no server program: tools/setup.sh has not fetched it
        Failed
    };

    explicit LocalFbServer(const QString &script)
        : m_script(script)
        , m_folder(QFileInfo(m_dir.path()).canonicalFilePath())
    {}
    ~LocalFbServer() { stop(); }

    LocalFbServer(const LocalFbServer &) = delete;
    LocalFbServer &operator=(const LocalFbServer &) = delete;

    StartResult start()
    {
        // With this process's id the script stops the server also when this process ends without stopping it.
        const int code = run({QStringLiteral("start"), m_folder, QString::number(QCoreApplication::applicationPid())});
        if (code == 3)
            return StartResult::NoServerProgram;
        const QString line = m_lastOutput.section(QLatin1Char('\n'), 0, 0);
        if (code != 0 || !line.startsWith(QLatin1String("port=")))
            return StartResult::Failed;
        m_port = line.mid(5).toInt();
        m_running = m_port > 0;
        return m_running ? StartResult::Running : StartResult::Failed;
    }

    void stop()
    {
        if (!m_running)
            return;
        run({QStringLiteral("stop"), m_folder});
        m_running = false;
    }

    bool isRunning() const { return m_running; }
    int port() const { return m_port; } // kept after stop(): the address then reaches no server
    QString folder() const { return m_folder; }
    QString passwordFile() const { return m_folder + QStringLiteral("/sysdba.password"); }
    QString password() const
    {
        QFile file(passwordFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
    }
    // What the script printed, on both channels, over all its runs.
    QString output() const { return m_output; }

    QString server() const { return QStringLiteral("127.0.0.1/%1").arg(m_port); }
    QString location(const QString &fileName) const
    {
        return server() + QLatin1Char(':') + m_folder + QLatin1Char('/') + fileName;
    }
    bool addDatabase(const QString &source, const QString &fileName)
    {
        const QString target = m_folder + QLatin1Char('/') + fileName;
        QFile::remove(target);
        return QFile::copy(source, target);
    }

private:
    int run(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("bash"), QStringList{m_script} + arguments);
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
        }
        m_lastOutput = QString::fromLocal8Bit(process.readAll());
        m_output += m_lastOutput;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QString m_script;
    QTemporaryDir m_dir;
    QString m_folder;
    int m_port = 0;
    bool m_running = false;
    QString m_lastOutput;
    QString m_output;
};

} // namespace kolva::testing
