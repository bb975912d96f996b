// The fonts of the front end's controls.
#include "datakit/generator.h"
#include "datakit/host_fonts.h"

DATAKIT_GENERATOR(quellatro, front_end_fonts) {
    return datakit::writeFrontEndFonts(dir);
}
