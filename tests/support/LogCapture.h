#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QStringList>

// While alive, turns on the log lines `rules` names (the program's info lines by default; empty
// leaves every category at its default) and keeps each line logged instead of printing it.
class LogCapture {
public:
    struct Entry {
        QString category;
        QtMsgType type;
        QString text;
    };

    explicit LogCapture(const QString& rules = QStringLiteral("nimbora.*.info=true"))
    {
        entries().clear();
        QLoggingCategory::setFilterRules(rules);
        m_previous = qInstallMessageHandler(&LogCapture::record);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static QList<Entry>& entries()
    {
        static QList<Entry> kept;
        return kept;
    }
    // Each line as "<category>: <text>".
    static QStringList lines()
    {
        QStringList out;
        for (const Entry& e : entries())
            out << e.category + QStringLiteral(": ") + e.text;
        return out;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        entries().append({QString::fromUtf8(context.category), type, text});
    }

    QtMessageHandler m_previous = nullptr;
};
