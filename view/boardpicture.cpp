#include "view/boardpicture.h"
