#pragma once

// Told by the Dante overview editor whenever one of its tiles changed (after
// the tiles were arranged again). Nothing in the console listens yet.
class XDanteConnectionPanelListener
{
public:
    virtual ~XDanteConnectionPanelListener() = default;
    virtual void XdanteConnectionPanelChanged() = 0;
};
