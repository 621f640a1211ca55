#pragma once
// What the X server shows now in a rectangle of the screen, read afresh from
// the root window each time (a wxScreenDC blit may hand back what it read
// before).

#include <gtk/gtk.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

inline wxImage ScreenPixels(const wxRect& rect)
{
    wxImage image(rect.width, rect.height);
    GdkPixbuf* pixels = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), rect.x, rect.y, rect.width,
                                                   rect.height);
    if (!pixels)
        return image;
    const int stride = gdk_pixbuf_get_rowstride(pixels);
    const int channels = gdk_pixbuf_get_n_channels(pixels);
    const guchar* data = gdk_pixbuf_read_pixels(pixels);
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x) {
            const guchar* p = data + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    g_object_unref(pixels);
    return image;
}
