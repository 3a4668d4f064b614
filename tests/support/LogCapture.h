#pragma once

#include <QLoggingCategory>
#include <QStringList>

// While alive, turns the program's info lines on and keeps "<category>: <text>" of each line
// logged instead of printing it.
class LogCapture {
public:
    LogCapture()
    {
        lines().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("nimbora.*.info=true"));
        m_previous = qInstallMessageHandler(&LogCapture::record);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static QStringList& lines()
    {
        static QStringList kept;
        return kept;
    }

private:
    static void record(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        lines().append(QString::fromUtf8(context.category) + QStringLiteral(": ") + text);
    }

    QtMessageHandler m_previous = nullptr;
};
