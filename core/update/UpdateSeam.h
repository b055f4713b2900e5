#pragma once

#include "core/update/UpdateError.h"
#include "lang/DateTime.h"

#include <QString>

// The version checker as the event handlers see it (the checker itself is TQVL_Update of the
// online layer); the handlers and their tests only need these few calls.

// One updatable item: the application or its beta build.
class UpdateItemSeam {
public:
    virtual ~UpdateItemSeam() = default;
    virtual bool UpdateAvailable() const = 0;
    // The offered version as shown ("2.13.1") and its publication date (zero when unknown).
    virtual QString NewVersionText() const = 0;
    virtual DateTime NewVersionDate() const = 0;
    virtual TQVL_Error DownloadError() const = 0;
    // The full path the installer is downloaded to.
    virtual QString SaveTo() const = 0;
    // Starts the download unless one runs; its end is reported to NT_UpdateDownComplete.
    virtual void Download() = 0;
};

class UpdateCheckerSeam {
public:
    virtual ~UpdateCheckerSeam() = default;
    virtual TQVL_Error CheckError() const = 0;
    // An update index address is given; without one no check is made.
    virtual bool IsSetUp() const = 0;
    // Starts a check unless one runs. Its end is reported to NT_UpdateCheck: always for a
    // check that is not silent, for a silent one only when something is offered.
    virtual void CheckForUpdate(bool bSilence) = 0;
    virtual UpdateItemSeam* ItemApp() const = 0;
    virtual UpdateItemSeam* ItemBeta() const = 0;
};
