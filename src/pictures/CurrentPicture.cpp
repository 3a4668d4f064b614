/*
 * Keeps the window's picture, its file and its document in step: each method replaces what it owns
 * and then emits changed(), so a listener reads a complete state.
 */
#include "pictures/CurrentPicture.h"

#include "pictures/PictureDocument.h"

void CurrentPicture::show(std::shared_ptr<PictureDocument> document)
{
    m_picture = document ? document->picture() : QImage();
    m_file = document ? document->path() : QString();
    // Moved only after its picture and path have been read from it.
    m_document = std::move(document);
    emit changed();
}

void CurrentPicture::setPicture(const QImage& picture, const QString& file)
{
    m_picture = picture;
    m_file = file;
    m_document.reset();
    emit changed();
}

void CurrentPicture::setPicFile(const QString& name)
{
    m_picFile = name;
    emit changed();
}

void CurrentPicture::clearPicture()
{
    m_picture = QImage();
    m_file.clear();
    m_document.reset();
    emit changed();
}

void CurrentPicture::close()
{
    m_picFile.clear();
    clearPicture();
}
