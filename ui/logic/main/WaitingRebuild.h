#pragma once

// A build of the view that the program asks for by itself (a Trello scan made tasks) rather than
// the user. A build empties the selection and closes the attempts panel, which an open page or
// menu was opened for and acts on when answered: the build waits until the last of them has
// closed, and then runs once, however often it was asked for meanwhile.
class WaitingRebuildHost {
public:
    virtual ~WaitingRebuildHost() = default;
    // A dialog page, or a menu or other popup of the window, is open.
    virtual bool PageOpen() const = 0;
    virtual bool MenuOpen() const = 0;
    virtual void Rebuild() = 0;
};

class WaitingRebuild {
public:
    explicit WaitingRebuild(WaitingRebuildHost& host) : host_(host) {}

    // The program asks for a build: at once when nothing is open, else when it has closed.
    void Ask();
    // A page or a menu closed: a build that waited runs now unless another is still open.
    void Freed();
    // The view was built for any reason: a build that waited is done with.
    void Built() { waiting_ = false; }
    bool Waiting() const { return waiting_; }

private:
    bool Open() const { return host_.PageOpen() || host_.MenuOpen(); }
    void Run();

    WaitingRebuildHost& host_;
    bool waiting_ = false;
};
