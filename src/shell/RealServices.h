#pragma once

#include "contracts/Services.h"

#include <memory>

class QWidget;

// Owns the real services for the run (created by app/main.cpp or frmViewer).
class RealServices {
public:
    RealServices();
    ~RealServices();
    RealServices(const RealServices&) = delete;
    RealServices& operator=(const RealServices&) = delete;

    Services services();
    // The main window, owner of message boxes once it exists.
    void setOwner(QWidget* owner);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
