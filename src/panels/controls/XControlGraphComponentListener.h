#pragma once

class XControlGraphComponent;

// What a graph control tells its view: the values of one graph type (0 to
// 9) changed, or of every type (10). Listeners are not owned; the graph
// calls them on the message thread in the order they were added.
class XControlGraphComponentListener
{
public:
    static constexpr int XALL_GRAPH_TYPES = 10;

    virtual ~XControlGraphComponentListener() = default;
    virtual void XgraphValuesChanged (XControlGraphComponent* graph, int graphType) = 0;
};
