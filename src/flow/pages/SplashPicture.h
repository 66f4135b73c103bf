#pragma once

#include <QPixmap>

// The splash page's picture, a globe in atom orbits over an open book beside
// a flask and E=mc², painted from its data (SplashPictureData) at the given
// size: its 200 by 183 view box is stretched to fill it.
QPixmap splashPicture(QSize size);
