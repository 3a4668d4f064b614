#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

class PictureDocument;

// The Normal view's picture as the whole window knows it: the picture at its natural size, the
// file it was read from, and picFile, the name the caption and the print texts show. The print
// preview, the properties command and the rotate window read it from here.
class CurrentPicture : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QImage& picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }
    // The file the picture was read from; empty with none or a pasted one.
    const QString& file() const { return m_file; }
    // The document the picture came from, when it was read from a file.
    const std::shared_ptr<PictureDocument>& document() const { return m_document; }
    const QString& picFile() const { return m_picFile; }

    // The picture of a loaded document, read from its path.
    void show(std::shared_ptr<PictureDocument> document);
    // A picture with no document (pasted), from `file` when it has one.
    void setPicture(const QImage& picture, const QString& file = QString());
    void setPicFile(const QString& name);
    // No picture and no file; picFile stays.
    void clearPicture();
    // clearPicture and no picFile.
    void close();

signals:
    void changed();

private:
    QImage m_picture;
    QString m_file;
    QString m_picFile;
    std::shared_ptr<PictureDocument> m_document;
};
