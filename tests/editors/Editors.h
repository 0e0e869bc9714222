/*
 * Creates a code-list editor from its class name and hands ownership of it to the caller.
 */
#pragma once
#include "ui/CodeListEditors.h"

#include <QString>
#include <memory>

// The code-list editors by class name, so that test tables can name them.
inline std::unique_ptr<CodeListEditor> makeEditor(const QString& className, Tdm& dm) {
    if (className == QLatin1String("Tfrmgruptanim"))
        return std::make_unique<Tfrmgruptanim>(dm);
    if (className == QLatin1String("Tfrmhizmetgrup"))
        return std::make_unique<Tfrmhizmetgrup>(dm);
    if (className == QLatin1String("Tfrmgidergruptanim"))
        return std::make_unique<Tfrmgidergruptanim>(dm);
    if (className == QLatin1String("Tfrmgelirgruptanim"))
        return std::make_unique<Tfrmgelirgruptanim>(dm);
    // An unknown name ends the test program here; qFatal does not return, so no value is needed
    // after it.
    qFatal("no editor %s", qPrintable(className));
}
