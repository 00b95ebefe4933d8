#pragma once
// The built-in manual: one entry per help topic, in the order of the topic list and its pages.
#include <QString>

#include <vector>

struct HelpTopic {
    QString title;        // also the text of the topic's list item
    QString explanation;
    QString menu_path;    // where the feature is found, steps joined by "——"
};

const std::vector<HelpTopic>& help_topics();
