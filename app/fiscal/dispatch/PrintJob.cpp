/*
 * Works out a print line's discount amount through the shared line-amount rounding.
 */
#include "PrintJob.h"

#include "Rounding.h"

Money descTotal(Money cantidad, Money precio, Money descuento)
{
    return lineAmount(precio, cantidad, descuento).discount();
}
