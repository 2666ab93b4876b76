/*
 * True as soon as any column yields a footer cell; false for a grid with no columns.
 */
#include "GridExport.h"

bool GridExportSource::hasFooter() const
{
    for (int c = 0; c < columns().size(); ++c)
        if (footer(c))
            return true;
    return false;
}
