/* The one request the VavuvEVA-USB driver takes on Linux, on its device
 * node /dev/VavuvEVAusb_<n> (n in decimal, no leading zeros): an ioctl that
 * carries the control code and both buffers. Plain C, so that a driver can
 * be written against this header as it stands. */
#ifndef VAVUVEVA_IOCTL_H
#define VAVUVEVA_IOCTL_H

#include <linux/ioctl.h>
#include <linux/types.h>

#define VAVUVEVA_CODE_SETUP 4u    /* in: 17h, two set-up bytes, 0; out: not looked at */
#define VAVUVEVA_CODE_TRANSFER 8u /* in: 06h, output byte, 0, 0; out: 'B', inputs, A high, B high, low bits */

struct vavuveva_request {
    __u32 code;   /* VAVUVEVA_CODE_SETUP or VAVUVEVA_CODE_TRANSFER */
    __u8 in[4];   /* to the device */
    __u8 out[8];  /* from the device: filled by the driver */
};                /* 16 bytes, no padding */

/* 0xC010EF01. The ioctl succeeds (returns 0) when the request went through. */
#define VAVUVEVA_IOCTL_REQUEST _IOWR(0xEF, 0x01, struct vavuveva_request)

#endif
